#include "foundation/pod/PodDiagnostics.h"

#include "pod_mixed_workload.h"

#include <gtest/gtest.h>

using namespace podtest;

// Every file of a mixed workload of creates, saves in place and save-as, and of the
// file layer on its own, is the same byte for byte as the store wrote it before its
// writes were buffered and its saves journalled.
TEST(PodStoredBytes, MixedWorkloadWritesTheSameBytesAsBefore)
{
    const PodDiagnosticsSink old = SetPodDiagnosticsSink(nullptr);
    TempFolder folder;
    const std::vector<uint64_t> digests = RunMixedWorkload(folder);
    SetPodDiagnosticsSink(old);
    const std::vector<uint64_t> expected = {
        0xdbaa2f6aec8c1913ull, 0xb4369e8213f19dc4ull, 0xf78a3ed1ddb6dc0bull, 0x252f63ff9ee0da48ull,
        0x3c388f306accf2d9ull, 0x36b610a47c584c11ull, 0xd529da5cb8664f7bull, 0xe36dd04b4c71477full,
        0x7e8483847eefd6cfull, 0x6a1c6ddda41b2066ull, 0x4ba3cf70adbfd9bbull, 0x0755bf4c1da1e53bull,
    };
    EXPECT_EQ(digests, expected);
}
