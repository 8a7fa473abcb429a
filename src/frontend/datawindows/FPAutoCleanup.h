#pragma once
// Buffers that live until the program ends, each thread's own, freed once at
// exit in the reverse order of their creation.
#include <memory>
#include <vector>

#include "foundation/base/Thread.h"
#include "foundation/base/ZRGeometry.h"

class FPAutoCleanup {
public:
    // Frees what it holds when it is deleted.
    class BaseDeleter {
    public:
        virtual ~BaseDeleter() = default;
    };
    template <typename T>
    class ArrayDeleter : public BaseDeleter {
    public:
        explicit ArrayDeleter(T* array) : m_array(array) {}
        ArrayDeleter(const ArrayDeleter&) = delete;
        ArrayDeleter& operator=(const ArrayDeleter&) = delete;
        ~ArrayDeleter() override { delete[] m_array; }

    private:
        T* m_array;
    };

    FPAutoCleanup() = default;
    FPAutoCleanup(const FPAutoCleanup&) = delete;
    FPAutoCleanup& operator=(const FPAutoCleanup&) = delete;
    ~FPAutoCleanup() { RunCleanup(); }

    // The program's instance: made before main and cleaned up after it. It
    // stays in memory to the end, so that a thread still running then finds
    // its lock.
    static FPAutoCleanup& Instance();

    // Takes the array (made with new[]) to be freed at the clean-up.
    void Add(ZRPoint<int32_t>* array);
    void Add(std::unique_ptr<BaseDeleter> deleter);
    // Deletes the deleters from the last added to the first. What is added
    // afterwards is freed at once.
    void RunCleanup();

private:
    ThreadResource m_lock;
    std::vector<std::unique_ptr<BaseDeleter>> m_deleters;
    bool m_cleanedUp = false;
};
