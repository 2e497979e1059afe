#include "platform/report/PdfDevice.h"

#include "platform/report/PageRenderer.h"
#include "platform/report/ReportError.h"

#include "platform/db/OutputFile.h"

#include <QFile>
#include <QPainter>
#include <QPdfWriter>

namespace lirva::report {

namespace {
constexpr int PdfResolution = 1200;
}

struct PdfDevice::Job
{
    std::unique_ptr<db::OutputFile> output;
    QFile file;
    std::unique_ptr<QPdfWriter> writer;
    QPainter painter;
    bool firstPage = true;
};

PdfDevice::PdfDevice(QString fileName) : m_fileName(std::move(fileName)) {}

PdfDevice::~PdfDevice()
{
    if (m_job)
        cancelJob();
}

void PdfDevice::startJob(const PageSettings& settings, const QString& documentName)
{
    if (m_fileName.isEmpty())
        throw ReportError("No file name for the PDF file");
    auto job = std::make_unique<Job>();
    try {
        job->output = std::make_unique<db::OutputFile>(QFile::encodeName(m_fileName).toStdString());
    } catch (const db::OutputError& error) {
        throw ReportError(error.what());
    }
    if (!job->file.open(job->output->descriptor(), QIODevice::WriteOnly,
                        QFileDevice::DontCloseHandle))
        throw ReportError("Cannot create the file " + m_fileName.toStdString() + ": " +
                          job->file.errorString().toStdString());
    job->writer = std::make_unique<QPdfWriter>(&job->file);
    job->writer->setResolution(PdfResolution);
    job->writer->setPageLayout(settings.pageLayout());
    job->writer->setTitle(documentName);
    job->writer->setCreator(QStringLiteral("LIRVA"));
    if (!job->painter.begin(job->writer.get()))
        throw ReportError("Cannot write the PDF file " + m_fileName.toStdString());
    m_job = std::move(job);
}

void PdfDevice::receivePage(std::shared_ptr<const Page> page)
{
    if (!m_job)
        throw ReportError("The PDF file is not open");
    if (!m_job->firstPage)
        m_job->writer->newPage();
    m_job->firstPage = false;
    renderPage(m_job->painter, *page, PdfResolution, PdfResolution);
}

void PdfDevice::endJob()
{
    if (!m_job)
        return;
    auto job = std::move(m_job);
    job->painter.end();
    if (!job->file.flush() || job->file.error() != QFileDevice::NoError)
        throw ReportError("Cannot write the file " + m_fileName.toStdString() + ": " +
                          job->file.errorString().toStdString());
    job->file.close();
    try {
        job->output->commit();
    } catch (const db::OutputError& error) {
        throw ReportError(error.what());
    }
}

void PdfDevice::cancelJob()
{
    if (!m_job)
        return;
    auto job = std::move(m_job);
    if (job->painter.isActive())
        job->painter.end();
    job->file.close();
    job->output->discard();
}

} // namespace lirva::report
