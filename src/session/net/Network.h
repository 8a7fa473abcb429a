#pragma once
// The transports a game can be played over, each a descriptor in one
// program-wide list.
#include <memory>
#include <string>
#include <vector>

class NetClientRemoteConnection;
class NetServerListener;

class Network {
public:
    // Joins the list (last).
    Network();
    Network(const Network&) = delete;
    Network& operator=(const Network&) = delete;
    virtual ~Network();

    virtual std::string GetName() const = 0;
    virtual std::string GetDescription() const = 0;
    virtual std::unique_ptr<NetServerListener> CreateListener() = 0;
    virtual std::unique_ptr<NetClientRemoteConnection> CreateClientConnection() = 0;

    // The list, first to last.
    static const std::vector<Network*>& GetNetworks();
};
