#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace pf {

// Opens web pages (store pages, the privacy page) in the system's browser.
class IUrlOpener {
public:
    virtual ~IUrlOpener() = default;
    // True when the request was handed to the system.
    virtual bool Open(const std::string& url) = 0;
};

// The desktop opener: runs `program` (xdg-open, found on PATH) with the address as its one argument,
// started directly with an argument list, never through a shell, so nothing in the address is
// interpreted. Children are reaped without blocking the frame. What the program prints goes nowhere
// (a desktop without a browser makes xdg-open complain on the terminal); a program that cannot start
// or that ends with a failure is noted in the log file only: the game plays on either way.
class SystemUrlOpener final : public IUrlOpener {
public:
    explicit SystemUrlOpener(std::string program = "xdg-open") : program(std::move(program)) {}
    ~SystemUrlOpener() override;
    bool Open(const std::string& url) override;
    // Children that have not ended yet.
    std::size_t Running();

private:
    struct Child {
        int pid;
        std::string url;
    };
    void Reap(bool wait);
    std::string program;
    std::vector<Child> children;
};

// Test double: records what would have been opened.
class RecordingUrlOpener final : public IUrlOpener {
public:
    bool Open(const std::string& url) override {
        opened.push_back(url);
        return true;
    }
    std::vector<std::string> opened;
};

// The game's entry point. Only absolute http and https addresses with a host, without spaces or control
// characters, are passed on; anything else is refused with an error line (a setting could hold a
// "file:" path, an option-like "--..." text or a script).
class UrlOpener {
public:
    static bool Open(const std::string& url);
    static bool IsWebUrl(std::string_view url);
    // Null puts back the system opener.
    static void Set(std::unique_ptr<IUrlOpener> opener);
    static IUrlOpener& Current();
};

}  // namespace pf
