#pragma once
// The embedded server's driver: serves every connection whose "SERVER NAME"
// designates an embedded database ("embedded:<folder>"). All of its
// connections share one translator, so a statement is translated once per process.

#include "platform/db/Driver.h"
#include "platform/db/sqlite/ServerExtension.h"

#include <memory>

namespace lirva::db::sqlite {

class OracleTranslator;

// The prefix of a "SERVER NAME" that designates an embedded database.
inline constexpr const char* kEmbeddedPrefix = "embedded:";

class SqliteDriver : public Driver
{
public:
    explicit SqliteDriver(std::shared_ptr<ServerExtension> extension);
    ~SqliteDriver() override;

    std::string name() const override { return "sqlite"; }
    bool accepts(const ParamList& params) const override;
    std::unique_ptr<NativeConnection> connect(const ParamList& params) override;

    const std::shared_ptr<OracleTranslator>& translator() const { return m_translator; }

private:
    std::shared_ptr<ServerExtension> m_extension;
    std::shared_ptr<OracleTranslator> m_translator;
};

} // namespace lirva::db::sqlite
