#pragma once

#include "RunningProgram.h"

#include <string>
#include <vector>

// A JACK server of the test's own: jackd with its dummy driver (no sound card), two capture and
// two playback ports, under a name no other server has, so that a server the machine's user
// runs is never touched. Clients reach it with JACK_DEFAULT_SERVER set to its name. Stopped
// when the test ends.
class JackServer
{
public:
    struct Port
    {
        std::string name;      // client:port
        std::string direction; // "input" or "output"
        std::vector<std::string> connections;

        bool operator== (const Port& other) const
        {
            return name == other.name && direction == other.direction && connections == other.connections;
        }
    };

    JackServer();
    ~JackServer();

    JackServer (const JackServer&) = delete;
    JackServer& operator= (const JackServer&) = delete;

    const std::string& name() const { return serverName; }
    // Whether it answered a client within a few seconds of its start.
    bool isRunning() const { return running; }

    // Every port of the server whose name starts with client + ":", in the server's order
    // (jack_lsp).
    std::vector<Port> portsOf (const std::string& client) const;

private:
    bool answers() const;

    std::string serverName;
    RunningProgram jackd;
    bool running = false;
};

std::ostream& operator<< (std::ostream& out, const JackServer::Port& port);
