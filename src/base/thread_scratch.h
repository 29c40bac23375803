#pragma once
// Per-thread objects made on first use: scratch buffers and encoders that a
// worker keeps from one picture to the next.

namespace quarnel {

#ifdef _WIN32
// MinGW frees the storage of thread_local objects before it destroys them
// when their thread ends, so there each object lives in a fiber-local slot of
// the system instead, whose callback deletes it.
unsigned long NewThreadSlot(void (*destroy)(void *));
void *ThreadSlotValue(unsigned long slot);
void SetThreadSlotValue(unsigned long slot, void *value);
#endif

// This thread's T for Tag (two objects of one type take two tags).
template <class T, int Tag = 0> T &ThreadScratch()
{
#ifdef _WIN32
    static const unsigned long slot = NewThreadSlot([](void *value) { delete static_cast<T *>(value); });
    auto *value = static_cast<T *>(ThreadSlotValue(slot));
    if (value == nullptr) {
        value = new T();
        SetThreadSlotValue(slot, value);
    }
    return *value;
#else
    thread_local T value;
    return value;
#endif
}

} // namespace quarnel
