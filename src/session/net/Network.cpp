/*
 * Keeps the list in a function-local static, so that it exists before the first global transport's
 * constructor adds itself to it.
 */
#include "session/net/Network.h"

#include <algorithm>

namespace {

std::vector<Network*>& Networks()
{
    static std::vector<Network*> list;
    return list;
}

} // namespace

Network::Network() { Networks().push_back(this); }

Network::~Network()
{
    auto& list = Networks();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

const std::vector<Network*>& Network::GetNetworks() { return Networks(); }
