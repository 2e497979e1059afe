/*
 * Searches the folded text entries of the pages added so far and keeps the hits sorted by page,
 * because pages are accepted only in rising number order and each page's entries come in reading
 * order. A new word is checked against every stored entry. A new page checks only its own entries
 * and adds their hits at the end. The next and previous calls move a current index round the hit
 * list.
 */
#include "platform/report/PageSearch.h"

#include "platform/db/AccentFold.h"
#include "platform/report/DisplayList.h"

#include <algorithm>

namespace lirva::report {

QString PageSearch::fold(const QString& text)
{
    return QString::fromStdString(db::withoutAccents(text.toStdString())).toCaseFolded();
}

void PageSearch::addPage(const Page& page)
{
    // A page numbered at or below the last one read is ignored, which keeps the entries, and so
    // the hits, in page order.
    if (page.number <= m_lastPage)
        return;
    m_lastPage = page.number;
    // Only the entries of this page are checked, from this index on.
    const std::size_t first = m_entries.size();
    for (const DisplayItem* item : page.textsInReadingOrder())
        m_entries.push_back({page.number, fold(item->text), item->drawnRect()});
    addHitsFrom(first);
}

void PageSearch::clearPages()
{
    m_entries.clear();
    m_hits.clear();
    m_lastPage = 0;
    m_current = -1;
}

void PageSearch::setText(const QString& text)
{
    m_text = text;
    m_folded = fold(text);
    m_hits.clear();
    m_current = -1;
    addHitsFrom(0);
}

void PageSearch::addHitsFrom(std::size_t firstEntry)
{
    if (m_folded.isEmpty())
        return;
    for (std::size_t i = firstEntry; i < m_entries.size(); ++i)
        if (m_entries[i].folded.contains(m_folded))
            m_hits.push_back({m_entries[i].page, m_entries[i].rectMm});
}

const SearchHit* PageSearch::currentHit() const
{
    return m_current >= 0 ? &m_hits[std::size_t(m_current)] : nullptr;
}

std::pair<int, int> PageSearch::hitsOnPage(int page) const
{
    const auto byPage = [](const SearchHit& hit, int number) { return hit.page < number; };
    // The binary search depends on hits being sorted by page. For hits on pages 1, 3, 3, 5 and
    // page 3, the result is [1, 3).
    const auto first = std::lower_bound(m_hits.begin(), m_hits.end(), page, byPage);
    const auto last = std::lower_bound(first, m_hits.end(), page + 1, byPage);
    return {int(first - m_hits.begin()), int(last - m_hits.begin())};
}

const SearchHit* PageSearch::next(int from)
{
    if (m_hits.empty())
        return nullptr;
    if (m_current >= 0)
        m_current = (m_current + 1) % count();
    else
        m_current = hitsOnPage(from).first % count();
    return currentHit();
}

const SearchHit* PageSearch::previous(int from)
{
    if (m_hits.empty())
        return nullptr;
    if (m_current >= 0)
        m_current = (m_current + count() - 1) % count();
    else
        m_current = (hitsOnPage(from).second + count() - 1) % count();
    return currentHit();
}

} // namespace lirva::report
