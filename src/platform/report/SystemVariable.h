#pragma once
// Page number, date and time of the printing.

#include "platform/report/TextItem.h"

namespace lirva::report {

class SystemVariable : public TextItem
{
public:
    enum class Kind {
        PageNumber,    // the absolute page number alone
        PageCount,     // the number of pages of the report
        PageNofM,      // "Página 1 de 5"
        PrintDate,     // the printing date, "dd/mm/yyyy" unless a format is set
        PrintTime,     // "hh:nn:ss" unless a format is set
        PrintDateTime, // "dd/mm/yyyy hh:nn:ss" unless a format is set
    };

    explicit SystemVariable(QString name = {}, Kind kind = Kind::PageNumber)
        : TextItem(std::move(name)), m_kind(kind)
    {
    }

    Kind kind() const { return m_kind; }
    void setKind(Kind kind) { m_kind = kind; }
    const QString& displayFormat() const { return m_displayFormat; }
    void setDisplayFormat(QString format) { m_displayFormat = std::move(format); }

private:
    Kind m_kind;
    QString m_displayFormat;
};

} // namespace lirva::report
