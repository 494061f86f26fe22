// pairflow-partner: the partner rewards service as a program of its own, for a real deployment.
#include <CLI/CLI.hpp>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <mutex>

#include "partner/partner_server.h"

// Blocks the stop signals, starts the server, prints its address and then sleeps until a signal
// comes. CLI11_PARSE returns from here by itself on --help or a bad option; a failed start exits
// with 1, a stop by signal with 0.
int main(int argc, char** argv) {
    CLI::App app{
        "pairflow-partner: the partner rewards service of PairFlow over HTTPS.\n"
        "On its first run it makes, in the data folder, its RSA key pair (partner_public.pem is the\n"
        "game's partnerPublicKey setting), a certificate authority (ca.pem, for clients to trust) and\n"
        "a server certificate for 127.0.0.1 and localhost; behind a real name, give --cert and --key\n"
        "instead. It serves the game \"pairflow\" and the slugs listed in partner_settings.json of the\n"
        "data folder."};
    std::string dataDir;
    int port = 0;
    std::string bind = "127.0.0.1";
    app.add_option("--data-dir", dataDir, "folder of keys, certificates, settings and the database")->required();
    app.add_option("--port", port, "TCP port (0: any free port, printed at start)")->required()->check(CLI::Range(0, 65535));
    std::string cert, key;
    app.add_option("--bind", bind, "address to listen on (0.0.0.0 or :: for every interface)")->capture_default_str();
    auto* certOption = app.add_option("--cert", cert, "certificate file (PEM, chain after it) for a real name");
    auto* keyOption = app.add_option("--key", key, "private key file (PEM) of --cert");
    // Each of the two demands the other, so one alone is a parse error; with neither, both strings
    // stay empty.
    certOption->needs(keyOption);
    keyOption->needs(certOption);
    std::string database;
    app.add_option("--database", database,
                   "sqlite:PATH (default: partner.sqlite3 in the data folder) or postgresql://USER@HOST/DB, "
                   "one database for several instances started with copies of one data folder");
    CLI11_PARSE(app, argc, argv);

    // Signals are taken by sigwait below, not by a handler in whatever thread they hit.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // A new thread inherits the mask of the one that makes it, so this must come before the server
    // starts: an unblocked thread would let SIGTERM end the process before Stop runs.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    std::mutex logMutex;
    pf::partner::ServerOptions options;
    options.dataDir = dataDir;
    options.port = port;
    options.bindAddress = bind;
    options.certFile = cert;
    options.keyFile = key;
    options.database = database;
    // Holds the mutex by reference, which works because logMutex is declared before server and so
    // outlives it.
    options.log = [&logMutex](const std::string& line) {
        std::lock_guard lock(logMutex);
        std::cerr << line << std::endl;
    };
    pf::partner::PartnerServer server(options);
    std::string error;
    if (!server.Start(&error)) {
        std::cerr << "pairflow-partner: " << error << std::endl;
        return 1;
    }
    {
        // The log's mutex again, so this line and log lines do not mix when both streams go to one
        // terminal.
        std::lock_guard lock(logMutex);
        std::cout << "pairflow-partner: " << server.BaseUrl();
        if (cert.empty()) std::cout << " (trust " << server.CaFile().string() << ")";
        std::cout << std::endl;
    }
    int sig = 0;
    // A signal that came during the start is still pending, being blocked, and is taken here at
    // once.
    sigwait(&stopSignals, &sig);
    server.Stop();
    return 0;
}
