#pragma once
// Keeps the generated pages for the viewer. Pages can be read while later
// ones are still being generated; pageAdded tells of each one.

#include "platform/report/ReportDevice.h"

#include <QObject>

#include <vector>

namespace lirva::report {

class ScreenDevice : public QObject, public ReportDevice
{
    Q_OBJECT
public:
    explicit ScreenDevice(QObject* parent = nullptr);

    int pageCount() const { return int(m_pages.size()); }
    // 1-based; nullptr outside the pages generated so far.
    std::shared_ptr<const Page> page(int number) const;
    bool isGenerating() const { return m_generating; }
    const PageSettings& pageSettings() const { return m_settings; }
    void clear();

    void startJob(const PageSettings& settings, const QString& documentName) override;
    void receivePage(std::shared_ptr<const Page> page) override;
    void endJob() override;
    void cancelJob() override;

signals:
    void jobStarted();
    void pageAdded(int number);
    // complete is false when the generation failed or was cancelled.
    void jobFinished(bool complete);

private:
    std::vector<std::shared_ptr<const Page>> m_pages;
    PageSettings m_settings;
    bool m_generating = false;
};

} // namespace lirva::report
