#pragma once
// Where generated pages go. The engine hands each page to the device as
// soon as it is complete, in page order.

#include "platform/report/DisplayList.h"
#include "platform/report/PageSettings.h"

#include <memory>

namespace lirva::report {

// What a report says about itself, for the files that keep it (a PDF's
// document information); empty fields are left out.
struct DocumentInfo
{
    QString title;
    QString author;
    QString subject;
    QString keywords;
    QString language; // BCP 47, e.g. "pt-BR"
};

class ReportDevice
{
public:
    virtual ~ReportDevice() = default;

    // Before startJob, for each generation.
    virtual void describeDocument(const DocumentInfo& info) { (void)info; }

    virtual void startJob(const PageSettings& settings, const QString& documentName) = 0;
    virtual void receivePage(std::shared_ptr<const Page> page) = 0;
    // All pages delivered.
    virtual void endJob() = 0;
    // The generation failed or was cancelled after startJob.
    virtual void cancelJob() {}
};

} // namespace lirva::report
