// The workbook writer: a workbook takes its file's place only when complete,
// rows go in order in constant memory, and the kept worksheet list.

#include "Planilha.h"

#include "platform/xlsx/Workbook.h"
#include "platform/xlsx/WorkbookFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using lirva::xlsx::Workbook;
using lirva::xlsx::WorkbookFile;
using lirva::xlsx::XlsxError;

TEST(WorkbookFile, AbandonedOrFailedWorkbookKeepsTheOldFileAndLeavesNothingBehind)
{
    QTemporaryDir dir;
    const QString arquivo = dir.filePath("livro.xlsx");
    {
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("antigo");
    }
    {
        WorkbookFile livro(arquivo);
        const int folha = livro.addWorksheet("Dados");
        // Row 5 goes in first, so the write to row 2 afterwards asks for an earlier row and must
        // throw.
        livro.writeNumber(folha, 5, 0, 1.0);
        // Constant memory: an earlier row is refused, not silently lost.
        EXPECT_THROW(livro.writeNumber(folha, 2, 0, 2.0), XlsxError);
    } // destroyed without commit
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "antigo");
    // Hidden files are listed too, so any temporary the writer made beside the target would show
    // up here as a second entry.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"livro.xlsx"});
}

TEST(WorkbookFile, CommitReplacesTheFileWithFormulasAndLayout)
{
    QTemporaryDir dir;
    const QString arquivo = dir.filePath("livro.xlsx");
    WorkbookFile livro(arquivo);
    const int folha = livro.addWorksheet("Dados");
    const int dinheiro = livro.addFormat("#,##0.00", true);
    livro.writeString(folha, 0, 0, "Total");
    livro.writeNumber(folha, 1, 1, 2.5, dinheiro);
    livro.writeNumber(folha, 2, 1, 4.0, dinheiro);
    livro.writeFormula(folha, 3, 1, "=SUM(B2:B3)", 6.5, dinheiro);
    livro.setColumnWidth(folha, 0, 0, 30);
    livro.freezePanes(folha, 1, 0);
    livro.setLandscape(folha);
    livro.commit();
    const auto folhas = exporttest::lePlanilha(arquivo);
    ASSERT_EQ(folhas.size(), 1u);
    // Rows are compared from column A; rows 2 to 4 have nothing written in column A, and the cell
    // texts follow the notation le_planilha.py prints.
    EXPECT_EQ(folhas[0].linhas,
              (std::vector<QStringList>{
                  {"s:Total"}, {"-", "f:2.5"}, {"-", "i:4"}, {"-", "=SUM(B2:B3)"}}));
    // B4 is row 3, column 1 in zero-based terms; its stored result is the 6.5 handed to
    // writeFormula, not one worked out by the reader.
    EXPECT_EQ(folhas[0].resultados["B4"].toDouble(), 6.5);
    EXPECT_EQ(folhas[0].formatos["B4"].toString(), "#,##0.00");
    // freezePanes(folha, 1, 0) freezes one row and no column, which the reader reports as the
    // top-left free cell A2.
    EXPECT_EQ(folhas[0].congela, "A2");
    EXPECT_EQ(folhas[0].orientacao, "landscape");
    // A width of 30 comes back only approximately, hence the tolerance of one unit.
    EXPECT_NEAR(folhas[0].larguras["A"].toDouble(), 30.0, 1.0);
}

// Two addWorksheet calls leave three sheets, so a new Workbook already holds one; renaming sheet 0
// does not change the numbers given to Sheet2 and Sheet3.
TEST(Workbook, KeepsItsWorksheetsUnderUniqueNames)
{
    Workbook livro;
    livro.addWorksheet();
    livro.renameWorksheet(0, "Relatório");
    livro.addWorksheet();
    EXPECT_EQ(livro.worksheetCount(), 3);
    EXPECT_EQ(livro.worksheetName(1), "Sheet2");
    EXPECT_EQ(livro.worksheetName(2), "Sheet3");
    // A name already taken by another sheet, and an empty name, are both refused.
    EXPECT_THROW(livro.renameWorksheet(2, "Sheet2"), XlsxError);
    EXPECT_THROW(livro.renameWorksheet(0, ""), XlsxError);
}

} // namespace
