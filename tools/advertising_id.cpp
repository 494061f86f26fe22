// Shows, resets or withholds this install's advertising id, the desktop's counterpart of a phone's
// ad-privacy settings. The game reads the choice at its next start.
//
//   advertising_id [--data-dir DIR] [--reset | --opt-out | --opt-in]
#include <CLI/CLI.hpp>
#include <cstdio>

#include "engine/data_dir.h"
#include "engine/log.h"
#include "platform/device/advertising_id.h"

int main(int argc, char** argv) {
    CLI::App app{"advertising_id: show, reset or withhold the advertising id PairFlow reports to its partner service"};
    std::string dataDir;
    bool reset = false, optOut = false, optIn = false;
    app.add_option("--data-dir", dataDir, "the game's data folder (default: the game's own)");
    auto* r = app.add_flag("--reset", reset, "replace the id with a new random one");
    auto* o = app.add_flag("--opt-out", optOut, "report no id at all");
    auto* i = app.add_flag("--opt-in", optIn, "report an id again (a new one)");
    r->excludes(o)->excludes(i);
    o->excludes(i);
    CLI11_PARSE(app, argc, argv);

    pf::Log::SetStderr(false);
    if (!dataDir.empty()) pf::DataDir::Set(dataDir);
    if (reset) pf::AdvertisingId::Reset();
    if (optOut) pf::AdvertisingId::SetOptOut(true);
    if (optIn) pf::AdvertisingId::SetOptOut(false);
    if (pf::AdvertisingId::IsOptedOut())
        std::printf("opted out: no advertising id is reported (%s)\n", pf::DataDir::Path().c_str());
    else
        std::printf("%s (%s)\n", pf::AdvertisingId::Get().c_str(), pf::DataDir::Path().c_str());
    return 0;
}
