#pragma once
// Finds a word in the text entries of a report's pages. Each text entry that
// holds the word is one hit, marked by the part of its rectangle the text
// covers; hits run in page order, on a page in reading order (top to
// bottom, then left to right). Case and accents do not count ("devolucoes"
// finds "Devoluções"), through the system's one accent table.
//
// The pages are read once, as they come (addPage), and kept folded, so a new
// word is looked for without going back to the pages; a page added later
// adds its hits behind the others, the current hit staying where it was.

#include <QRectF>
#include <QString>

#include <utility>
#include <vector>

namespace lirva::report {

struct Page;

struct SearchHit
{
    int page = 0;  // absolute page number, from 1
    QRectF rectMm; // from the sheet's top-left corner
};

class PageSearch
{
public:
    // The page that follows the ones read so far (a page whose number is not
    // beyond the last one read is ignored: it is already there).
    void addPage(const Page& page);
    // Forgets every page and every hit (a new generation); the word stays.
    void clearPages();
    int pageCount() const { return m_lastPage; }

    // The word looked for; an empty word has no hits. There is no current
    // hit after a new word.
    void setText(const QString& text);
    const QString& text() const { return m_text; }

    const std::vector<SearchHit>& hits() const { return m_hits; }
    int count() const { return int(m_hits.size()); }
    // Index of the current hit in hits(), -1 when there is none.
    int current() const { return m_current; }
    const SearchHit* currentHit() const;
    // Indexes [first, last) of the hits on one page.
    std::pair<int, int> hitsOnPage(int page) const;

    // The next (previous) hit, past the last (first) one round to the first
    // (last). Without a current hit: the first hit on or after page `from`
    // (the last one on or before it). nullptr when there are no hits.
    const SearchHit* next(int from);
    const SearchHit* previous(int from);

    // A text as it is compared: accents removed, case folded.
    static QString fold(const QString& text);

private:
    struct Entry
    {
        int page;
        QString folded;
        QRectF rectMm;
    };
    void addHitsFrom(std::size_t firstEntry);

    std::vector<Entry> m_entries; // every text entry of the pages read, in hit order
    int m_lastPage = 0;
    QString m_text;
    QString m_folded;
    std::vector<SearchHit> m_hits;
    int m_current = -1;
};

} // namespace lirva::report
