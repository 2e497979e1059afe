/*
 * Collects one job's pages in arrival order: startJob empties the list, each receivePage appends
 * and signals the new count, and endJob or cancelJob clears the generating flag.
 */
#include "platform/report/ScreenDevice.h"

namespace lirva::report {

ScreenDevice::ScreenDevice(QObject* parent) : QObject(parent) {}

std::shared_ptr<const Page> ScreenDevice::page(int number) const
{
    // Numbers are 1-based: with 3 pages, 3 gives index 2, while 0 or 4 give nullptr.
    if (number < 1 || number > int(m_pages.size()))
        return nullptr;
    return m_pages[std::size_t(number - 1)];
}

void ScreenDevice::clear()
{
    m_pages.clear();
}

void ScreenDevice::startJob(const PageSettings& settings, const QString&)
{
    m_pages.clear();
    m_settings = settings;
    m_generating = true;
    emit jobStarted();
}

void ScreenDevice::receivePage(std::shared_ptr<const Page> page)
{
    m_pages.push_back(std::move(page));
    emit pageAdded(int(m_pages.size()));
}

void ScreenDevice::endJob()
{
    m_generating = false;
    emit jobFinished(true);
}

void ScreenDevice::cancelJob()
{
    m_generating = false;
    emit jobFinished(false);
}

} // namespace lirva::report
