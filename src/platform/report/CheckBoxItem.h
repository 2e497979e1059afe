#pragma once
// A printed check box: a square frame, with a tick when checked.

#include "platform/report/ReportItem.h"

namespace lirva::report {

class CheckBoxItem : public ReportItem
{
public:
    explicit CheckBoxItem(QString name = {}) : ReportItem(std::move(name)) {}

    bool isChecked() const { return m_checked; }
    void setChecked(bool checked) { m_checked = checked; }

private:
    bool m_checked = false;
};

} // namespace lirva::report
