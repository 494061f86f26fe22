// The boot with hostile files in the embedded partner service's folder of the data folder: each is
// refused with a line naming it, and the boot reaches the home screen all the same.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "boot_fixture.h"
#include "partner/partner_keys.h"
#include "services/embedded_partner_service.h"

namespace pf::testing {
namespace {

class BootPartnerFiles : public BootFixture {
protected:
    std::string Lines() const {
        std::string all;
        for (const auto& l : log.Lines()) all += l + "\n";
        return all;
    }
};

TEST_F(BootPartnerFiles, APipeAFolderOrADeviceInThePartnerFolderNeitherHangsNorHoldsTheLoadingCover) {
    const std::filesystem::path folder = dir / EmbeddedPartnerService::kFolder;
    std::string error;
    ASSERT_TRUE(partner::EnsureKeyFiles(partner::KeyFiles{folder}, &error)) << error;
    const char* names[] = {"partner_settings.json", "partner_private.pem", "partner_public.pem", "ca.pem",
                           "server_key.pem"};
    for (const char* name : names) {
        for (const char* kind : {"pipe", "folder", "device"}) {
            SCOPED_TRACE(std::string(name) + " as a " + kind);
            const std::filesystem::path at = folder / name;
            std::error_code ec;
            std::filesystem::rename(at, folder / "kept", ec);
            std::filesystem::remove_all(at, ec);
            if (std::string(kind) == "pipe") ::mkfifo(at.c_str(), 0600);
            else if (std::string(kind) == "folder") std::filesystem::create_directory(at);
            else std::filesystem::create_symlink("/dev/zero", at);
            log.Clear();
            Launch();
            EXPECT_GT(StepUntilHome(), 0) << Lines();
            // Either the service started (a file of its own was moved aside or written again) or the
            // line that says why names the file.
            if (!EmbeddedPartnerService::Running()) {
                EXPECT_TRUE(log.Contains(name)) << Lines();
            }
            EmbeddedPartnerService::Stop();
            engine->Quit();
            Fresh();
            // Back to a sound folder for the next case.
            std::filesystem::remove_all(at, ec);
            std::filesystem::rename(folder / "kept", at, ec);
        }
    }
}

}  // namespace
}  // namespace pf::testing
