#pragma once
// The demo data (suite/demo/Demo.h) in an embedded database: the generator's
// rows written into a database that createDatabase() has just built, and the
// demo user.

#include "suite/demo/Demo.h"

#include <functional>
#include <string>

namespace lirva::suite {

// Fills the database in `folder` with the demo of `scale` and adds the demo
// user (demoUserName(), demoPasswordSetting()), who sees the demo's
// companies. Throws lirva::db::DatabaseError for an unknown scale, a folder
// that is no database or one that already holds report data. `progress`
// receives a line now and then on long scales.
DemoSummary fillDemo(const std::string& folder, const std::string& scale,
                     const std::function<void(const std::string&)>& progress = {});

} // namespace lirva::suite
