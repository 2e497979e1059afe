#pragma once
// Writes the pages into a PDF file with searchable text and embedded
// fonts. The file is replaced only when the whole report was written: a
// failed generation leaves an existing file as it was.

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

    void startJob(const PageSettings& settings, const QString& documentName) override;
    void receivePage(std::shared_ptr<const Page> page) override;
    void endJob() override;
    void cancelJob() override;

private:
    struct Job;
    QString m_fileName;
    std::unique_ptr<Job> m_job;
};

} // namespace lirva::report
