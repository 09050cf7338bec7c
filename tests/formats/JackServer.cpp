/*
 * Starts a private jackd with the dummy driver, polls jack_lsp until that server answers or ten
 * seconds pass, and stops it with SIGTERM when destroyed. portsOf runs jack_lsp with properties
 * and connections, sorts each line of the listing into a port name, its direction or a connection
 * of the last port, then keeps the ports named after the client.
 */
#include "JackServer.h"

#include "ChildProcess.h"

#include <csignal>
#include <ostream>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace
{
    constexpr auto startTimeout = std::chrono::seconds (10);
    constexpr auto stopTimeout = std::chrono::seconds (5);
    constexpr auto pollInterval = std::chrono::milliseconds (50);

    // The process id keeps the name apart from that of any test process running at the same time.
    std::string uniqueName() { return "corvane-test-" + std::to_string (getpid()); }
} // namespace

JackServer::JackServer()
    : serverName (uniqueName()),
      // No real-time scheduling: the test needs no deadlines, and an ordinary user may not have it.
      jackd ({JACKD, "--no-realtime", "--name", serverName, "-d", "dummy", "--rate", "48000", "--period", "256",
              "--capture", "2", "--playback", "2"})
{
    const auto deadline = RunningProgram::Clock::now() + startTimeout;
    // running stays false if the spawn failed or no answer came before the deadline.
    while (!running && jackd.started() && RunningProgram::Clock::now() < deadline)
    {
        std::this_thread::sleep_for (pollInterval);
        running = answers();
    }
}

JackServer::~JackServer()
{
    jackd.sendSignal (SIGTERM);
    // If jackd has not ended within five seconds, no exit status is recorded, so the
    // RunningProgram destructor then kills it with SIGKILL.
    jackd.waitForExit (stopTimeout);
}

bool JackServer::answers() const { return ChildProcess::run ({JACK_LSP, "--server", serverName}).exitStatus == 0; }

// jack_lsp lists a port's name alone on its line, then its properties after a tab (the
// direction first) and the ports it is connected to after three spaces.
std::vector<JackServer::Port> JackServer::portsOf (const std::string& client) const
{
    const auto listing = ChildProcess::run ({JACK_LSP, "--server", serverName, "--properties", "--connections"});
    std::vector<Port> ports;
    std::istringstream lines (listing.out);
    const std::string propertiesPrefix = "\tproperties: ";
    for (std::string line; std::getline (lines, line);)
    {
        if (line.empty())
            continue;
        if (line.rfind (propertiesPrefix, 0) == 0)
        {
            // A properties or connection line before any port name is dropped.
            if (!ports.empty())
                ports.back().direction = line.substr (
                    propertiesPrefix.size(), line.find (',', propertiesPrefix.size()) - propertiesPrefix.size());
        }
        else if (line.front() == ' ')
        {
            if (!ports.empty())
                ports.back().connections.push_back (line.substr (line.find_first_not_of (' ')));
        }
        else
            ports.push_back ({line, {}, {}});
    }

    std::vector<Port> ofClient;
    for (const auto& port : ports)
        if (port.name.rfind (client + ":", 0) == 0)
            ofClient.push_back (port);
    return ofClient;
}

std::ostream& operator<< (std::ostream& out, const JackServer::Port& port)
{
    out << port.name << " (" << port.direction << ")";
    for (const auto& connection : port.connections)
        out << " -> " << connection;
    return out;
}
