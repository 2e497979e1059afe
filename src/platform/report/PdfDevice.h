#pragma once
// Writes the pages into a PDF file with searchable text and embedded
// fonts, an outline of the report's parts and the document's information
// (finishPdf). The file is replaced only when the whole report was written:
// a failed generation leaves an existing file as it was.

#include "platform/report/ReportDevice.h"

#include <QString>

#include <memory>

namespace lirva::report {

class PdfDevice : public ReportDevice
{
public:
    explicit PdfDevice(QString fileName);
    ~PdfDevice() override;

    const QString& fileName() const { return m_fileName; }

    void describeDocument(const DocumentInfo& info) override { m_info = info; }
    void startJob(const PageSettings& settings, const QString& documentName) override;
    void receivePage(std::shared_ptr<const Page> page) override;
    void endJob() override;
    void cancelJob() override;

private:
    struct Job;
    QString m_fileName;
    DocumentInfo m_info;
    std::unique_ptr<Job> m_job;
};

} // namespace lirva::report
