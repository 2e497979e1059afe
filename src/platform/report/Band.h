#pragma once
// A horizontal strip of a report that prints as a whole: the page header,
// title, detail (once per row), summary, page footer, or a group's header or
// footer. A band's height grows with the memos and child reports it holds;
// a hidden band takes no space.

#include "platform/report/ReportItem.h"
#include "platform/report/ReportNode.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace lirva::report {

class ReportBody;
class Report;

class Band : public ReportNode
{
public:
    enum class Kind { PageHeader, Title, GroupHeader, Detail, GroupFooter, Summary, PageFooter };

    // `up` is the body as what holds the band (the body itself, or the
    // report for its page header and footer).
    Band(Kind kind, ReportBody* body, const ReportNode* up, QString name = {});
    ~Band();
    Band(const Band&) = delete;
    Band& operator=(const Band&) = delete;

    Kind kind() const { return m_kind; }
    const QString& name() const { return m_name; }
    void setName(QString name) { m_name = std::move(name); }

    bool isVisible() const { return m_visible; }
    void setVisible(bool visible) { m_visible = visible; }

    // Height before any stretching, in millimetres and in the report's unit.
    double heightMm() const { return m_height; }
    void setHeightMm(double millimetres) { m_height = millimetres; }
    double height() const;
    void setHeight(double value);

    // Items, in printing order (later ones print over earlier ones).
    template <class T, class... Args> T& add(Args&&... args)
    {
        auto item = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *item;
        adopt(std::move(item));
        return ref;
    }
    const std::vector<std::unique_ptr<ReportItem>>& items() const { return m_items; }
    // The item with that name (exact), or nullptr.
    ReportItem* findItem(const QString& name) const;

    // Runs just before each printing of the band, with the body's pipeline
    // on the row the band prints. It may hide, show, move or resize items
    // and the band itself; the change counts for this printing.
    std::function<void(Band&)> beforePrint;

    // The part of the report this band begins, for the PDF's outline: each
    // printing of the band with a title (a beforePrint may set it per row,
    // or clear it) marks where on which page the part starts; a header
    // reprinted at the top of a new page marks nothing. Level 0 is the
    // outline's top; level 1 entries go under the level 0 entry before them.
    const QString& outlineTitle() const { return m_outlineTitle; }
    int outlineLevel() const { return m_outlineLevel; }
    void setOutlineTitle(QString title, int level = 0)
    {
        m_outlineTitle = std::move(title);
        m_outlineLevel = level;
    }

    // The band begins a page of its own: printed below anything else, it
    // goes to the top of the next page.
    bool startsNewPage() const { return m_startsNewPage; }
    void setStartsNewPage(bool on) { m_startsNewPage = on; }

    ReportBody* body() const { return m_body; }
    Report* report() const override;
    Unit unit() const override;

private:
    void adopt(std::unique_ptr<ReportItem> item);

    Kind m_kind;
    ReportBody* m_body;
    const ReportNode* m_up;
    QString m_name;
    double m_height = 0.0;
    bool m_visible = true;
    QString m_outlineTitle;
    int m_outlineLevel = 0;
    bool m_startsNewPage = false;
    std::vector<std::unique_ptr<ReportItem>> m_items;
};

} // namespace lirva::report
