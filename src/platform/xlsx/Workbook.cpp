/*
 * Holds worksheet names only, starting with one called "Sheet1", and turns them into a
 * WorkbookFile on save().
 */
#include "platform/xlsx/Workbook.h"

#include <algorithm>

namespace lirva::xlsx {

Workbook::Workbook() : m_worksheets{"Sheet1"} {}

void Workbook::addWorksheet()
{
    // The writer's default naming: "Sheet" and the first free number from
    // the new sheet's position on.
    for (int n = worksheetCount() + 1;; ++n) {
        // Example: with "Sheet1" and a renamed "Sheet3", n starts at 3, which is taken, so the new
        // sheet is "Sheet4".
        std::string nome = "Sheet" + std::to_string(n);
        if (std::find(m_worksheets.begin(), m_worksheets.end(), nome) == m_worksheets.end()) {
            m_worksheets.push_back(std::move(nome));
            return;
        }
    }
}

void Workbook::renameWorksheet(int index, const std::string& name)
{
    if (name.empty())
        throw XlsxError("A worksheet needs a name");
    // The index itself is skipped, so renaming a sheet to its own name passes. A bad index also
    // passes this loop, and at() then throws std::out_of_range.
    for (int i = 0; i < worksheetCount(); ++i)
        if (i != index && m_worksheets[std::size_t(i)] == name)
            throw XlsxError("The workbook already has a worksheet '" + name + "'");
    m_worksheets.at(std::size_t(index)) = name;
}

void Workbook::clearWorksheet(int index)
{
    (void)m_worksheets.at(std::size_t(index));
}

std::unique_ptr<WorkbookFile> Workbook::save(bool constantMemory) const
{
    auto file = std::make_unique<WorkbookFile>(m_fileName, constantMemory);
    for (const std::string& nome : m_worksheets)
        file->addWorksheet(nome);
    return file;
}

} // namespace lirva::xlsx
