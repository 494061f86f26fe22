#include <gtest/gtest.h>

#include <string>

#include "e2e_support.h"

namespace pf::e2e {
namespace {

// A plain headless run with the shipped settings: the game starts its own partner service, makes its
// keys and authority in the data folder, reports the device over verified HTTPS and keeps the partner
// id it gets back. Headless frames run far faster than real time, so the run is long enough in frames
// for a reply that takes a few hundred milliseconds of wall time.
TEST(PartnerServiceRun, AHeadlessRunGetsAPartnerIdFromTheEmbeddedService) {
    RunDir dir;
    const ProcessResult run = RunGame("--headless --frames 40000 --data-dir '" + dir.Arg() + "'");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // Info lines go to the log file; the terminal gets only warnings and errors.
    const std::string log = ReadText(dir.path / "pairflow.log");
    EXPECT_NE(log.find("PARTNER: Request Ok"), std::string::npos) << log;
    EXPECT_NE(log.find("NEW ID SAVED: \"QP-"), std::string::npos) << log;
    const std::string prefs = ReadText(dir.PrefsFile());
    EXPECT_NE(prefs.find("QuentaID::\\\"QP-"), std::string::npos) << prefs;
    EXPECT_FALSE(ReadText(dir.path / "partner" / "ca.pem").empty());
    EXPECT_EQ(ReadText(dir.path / "partner" / "partner_public.pem").size(), 432u);
}

}  // namespace
}  // namespace pf::e2e
