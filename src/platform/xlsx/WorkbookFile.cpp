#include "platform/xlsx/WorkbookFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <xlsxwriter.h>

#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace lirva::xlsx {

namespace {

[[noreturn]] void falha(const std::string& what, lxw_error error)
{
    throw XlsxError(what + ": " + lxw_strerror(error));
}

void confere(lxw_error error, const char* what)
{
    if (error != LXW_NO_ERROR)
        falha(what, error);
}

// Permissions a new file of the user gets (the process's umask applied).
QFileDevice::Permissions permissoesNovoArquivo()
{
    const mode_t mascara = ::umask(0);
    ::umask(mascara);
    const mode_t modo = 0666 & ~mascara;
    QFileDevice::Permissions p;
    if (modo & S_IRUSR)
        p |= QFileDevice::ReadOwner | QFileDevice::ReadUser;
    if (modo & S_IWUSR)
        p |= QFileDevice::WriteOwner | QFileDevice::WriteUser;
    if (modo & S_IRGRP)
        p |= QFileDevice::ReadGroup;
    if (modo & S_IWGRP)
        p |= QFileDevice::WriteGroup;
    if (modo & S_IROTH)
        p |= QFileDevice::ReadOther;
    if (modo & S_IWOTH)
        p |= QFileDevice::WriteOther;
    return p;
}

} // namespace

struct WorkbookFile::Impl
{
    QString tempPath;
    lxw_workbook* workbook = nullptr;
    std::vector<lxw_worksheet*> sheets;
    std::vector<lxw_format*> formats;
    lxw_format* date = nullptr;
    lxw_format* dateTime = nullptr;

    lxw_worksheet* sheet(int index) const
    {
        if (index < 0 || std::size_t(index) >= sheets.size())
            throw XlsxError("No worksheet " + std::to_string(index));
        return sheets[std::size_t(index)];
    }
    lxw_format* format(int id) const
    {
        if (id < 0)
            return nullptr;
        if (std::size_t(id) >= formats.size())
            throw XlsxError("No cell format " + std::to_string(id));
        return formats[std::size_t(id)];
    }
    void discard()
    {
        if (workbook) {
            lxw_workbook_free(workbook);
            workbook = nullptr;
        }
        if (!tempPath.isEmpty()) {
            QFile::remove(tempPath);
            tempPath.clear();
        }
    }
};

WorkbookFile::WorkbookFile(const QString& path, bool constantMemory)
    : d(std::make_unique<Impl>()), m_path(path)
{
    if (path.isEmpty())
        throw XlsxError("No file name for the workbook");
    const QFileInfo alvo(path);
    if (!alvo.absoluteDir().exists())
        throw XlsxError("The folder of " + path.toStdString() + " does not exist");
    // A unique name beside the target, so the final rename stays on one file system.
    QTemporaryFile temp(
        alvo.absoluteDir().filePath(QStringLiteral(".%1.XXXXXX").arg(alvo.fileName())));
    temp.setAutoRemove(false);
    if (!temp.open())
        throw XlsxError("Cannot create a file in " + alvo.absolutePath().toStdString() + ": " +
                        temp.errorString().toStdString());
    d->tempPath = temp.fileName();
    temp.close();

    lxw_workbook_options options{};
    options.constant_memory = constantMemory ? LXW_TRUE : LXW_FALSE;
    options.use_zip64 = LXW_TRUE;
    const QByteArray nome = QFile::encodeName(d->tempPath);
    d->workbook = workbook_new_opt(nome.constData(), &options);
    if (!d->workbook) {
        d->discard();
        throw XlsxError("Cannot start the workbook " + path.toStdString());
    }
    d->date = workbook_add_format(d->workbook);
    format_set_num_format(d->date, "dd/mm/yyyy");
    d->dateTime = workbook_add_format(d->workbook);
    format_set_num_format(d->dateTime, "dd/mm/yyyy hh:mm:ss");
}

WorkbookFile::~WorkbookFile()
{
    d->discard();
}

int WorkbookFile::addWorksheet(const std::string& name)
{
    if (!name.empty()) {
        const lxw_error e = workbook_validate_sheet_name(d->workbook, name.c_str());
        if (e != LXW_NO_ERROR)
            falha("Worksheet name '" + name + "'", e);
    }
    lxw_worksheet* sheet =
        workbook_add_worksheet(d->workbook, name.empty() ? nullptr : name.c_str());
    if (!sheet)
        throw XlsxError("Cannot add the worksheet '" + name + "'");
    d->sheets.push_back(sheet);
    return int(d->sheets.size()) - 1;
}

int WorkbookFile::addFormat(const std::string& numberFormat, bool bold)
{
    lxw_format* f = workbook_add_format(d->workbook);
    if (!numberFormat.empty())
        format_set_num_format(f, numberFormat.c_str());
    if (bold)
        format_set_bold(f);
    d->formats.push_back(f);
    return int(d->formats.size()) - 1;
}

void WorkbookFile::writeString(int sheet, int row, int column, const std::string& s, int format)
{
    if (s.empty()) {
        // An empty text is no cell at all in the workbook's own files.
        if (format >= 0)
            confere(worksheet_write_blank(d->sheet(sheet), lxw_row_t(row), lxw_col_t(column),
                                          d->format(format)),
                    "Cannot write a cell");
        return;
    }
    confere(worksheet_write_string(d->sheet(sheet), lxw_row_t(row), lxw_col_t(column), s.c_str(),
                                   d->format(format)),
            "Cannot write a cell");
}

void WorkbookFile::writeNumber(int sheet, int row, int column, double value, int format)
{
    confere(worksheet_write_number(d->sheet(sheet), lxw_row_t(row), lxw_col_t(column), value,
                                   d->format(format)),
            "Cannot write a cell");
}

void WorkbookFile::writeDateTime(int sheet, int row, int column, double dateTime)
{
    double dia = 0;
    const bool comHora = std::modf(dateTime, &dia) != 0.0;
    confere(worksheet_write_number(d->sheet(sheet), lxw_row_t(row), lxw_col_t(column), dateTime,
                                   comHora ? d->dateTime : d->date),
            "Cannot write a cell");
}

void WorkbookFile::writeFormula(int sheet, int row, int column, const std::string& formula,
                                double result, int format)
{
    confere(worksheet_write_formula_num(d->sheet(sheet), lxw_row_t(row), lxw_col_t(column),
                                        formula.c_str(), d->format(format), result),
            "Cannot write a formula");
}

void WorkbookFile::setColumnWidth(int sheet, int first, int last, double width)
{
    confere(
        worksheet_set_column(d->sheet(sheet), lxw_col_t(first), lxw_col_t(last), width, nullptr),
        "Cannot set a column width");
}

void WorkbookFile::freezePanes(int sheet, int row, int column)
{
    worksheet_freeze_panes(d->sheet(sheet), lxw_row_t(row), lxw_col_t(column));
}

void WorkbookFile::setLandscape(int sheet)
{
    lxw_worksheet* s = d->sheet(sheet);
    worksheet_set_landscape(s);
    worksheet_fit_to_pages(s, 1, 0);
}

void WorkbookFile::commit()
{
    if (!d->workbook)
        throw XlsxError("The workbook " + m_path.toStdString() + " was already written");
    if (d->sheets.empty())
        addWorksheet();
    lxw_workbook* workbook = d->workbook;
    d->workbook = nullptr; // closed (and freed) by workbook_close, whatever it returns
    const lxw_error e = workbook_close(workbook);
    if (e != LXW_NO_ERROR) {
        d->discard();
        falha("Cannot write the workbook " + m_path.toStdString(), e);
    }
    const QFileDevice::Permissions permissoes =
        QFile::exists(m_path) ? QFile::permissions(m_path) : permissoesNovoArquivo();
    QFile::setPermissions(d->tempPath, permissoes);
    if (std::rename(QFile::encodeName(d->tempPath).constData(),
                    QFile::encodeName(m_path).constData()) != 0) {
        const std::string erro = std::strerror(errno);
        d->discard();
        throw XlsxError("Cannot replace " + m_path.toStdString() + ": " + erro);
    }
    d->tempPath.clear();
}

} // namespace lirva::xlsx
