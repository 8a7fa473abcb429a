#pragma once
// The base of the network archives: a CPodArchive with the data version it was made
// with and no database of its own, so pointers resolve only in a database that a
// caller sets for one value with TransferObject.
#include <cstdint>
#include <string>

#include "foundation/pod/PodArchive.h"

class NetConnection;

class NetArchive : public CPodArchive {
public:
    // Connections write and read with a version above every stored one, so each
    // Serialise takes its newest layout.
    static constexpr int32_t kConnectionVersion = 999999;

    int32_t GetVersion() override { return m_version; }
    // Network text goes out as it is.
    void FilterText(std::string&) override {}

    NetConnection* GetConnection() const { return m_connection; }

protected:
    NetArchive(bool storing, NetConnection* connection, int32_t version)
        : CPodArchive(storing), m_connection(connection), m_version(version)
    {
    }

private:
    NetConnection* m_connection;
    int32_t m_version;
};
