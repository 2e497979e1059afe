#include "platform/report/DisplayList.h"

#include "platform/report/ReportItem.h"

#include <algorithm>

namespace lirva::report {

QStringList Page::texts() const
{
    std::vector<const DisplayItem*> found;
    for (const auto& item : items)
        if (item.kind == DisplayItem::Kind::Text)
            found.push_back(&item);
    std::stable_sort(found.begin(), found.end(), [](const DisplayItem* a, const DisplayItem* b) {
        // Entries of one printed line can differ by a fraction of a millimetre.
        if (std::abs(a->rect.top() - b->rect.top()) > 0.01)
            return a->rect.top() < b->rect.top();
        return a->rect.left() < b->rect.left();
    });
    QStringList result;
    for (const auto* item : found)
        result << item->text;
    return result;
}

std::vector<const DisplayItem*> Page::itemsFrom(const QString& itemName) const
{
    std::vector<const DisplayItem*> found;
    for (const auto& item : items)
        if (item.source && item.source->name() == itemName)
            found.push_back(&item);
    return found;
}

} // namespace lirva::report
