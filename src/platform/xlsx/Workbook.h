#pragma once
// The spreadsheet writer a report window keeps between its exports: the
// list of its worksheets and the file name of the workbook. Cells are not
// kept: an export streams the first worksheet's cells through the
// WorkbookFile that save() opens, the other worksheets are written empty.
//
// Worksheet names are unique (the workbook refuses two of one name);
// renaming one to a name another holds raises XlsxError.

#include "platform/xlsx/WorkbookFile.h"

#include <QString>

#include <memory>
#include <string>
#include <vector>

namespace lirva::xlsx {

class Workbook
{
public:
    Workbook();

    int worksheetCount() const { return int(m_worksheets.size()); }
    const std::string& worksheetName(int index) const
    {
        return m_worksheets.at(std::size_t(index));
    }
    // Adds an empty worksheet at the end under the next free default name.
    void addWorksheet();
    void renameWorksheet(int index, const std::string& name);
    // Drops the cells of a worksheet. The cells live only in the file being
    // written, so there is nothing to drop here; kept for the callers' steps.
    void clearWorksheet(int index);

    const QString& fileName() const { return m_fileName; }
    void setFileName(const QString& fileName) { m_fileName = fileName; }

    // Opens the workbook file under fileName() with every worksheet added
    // in order (index 0 first); the caller writes the cells and commits.
    std::unique_ptr<WorkbookFile> save(bool constantMemory = true) const;

private:
    std::vector<std::string> m_worksheets;
    QString m_fileName;
};

} // namespace lirva::xlsx
