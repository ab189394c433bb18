// The single-instance base of every engine service. Services are reached through
// the one static pointer of their interface; a second instance is a programming
// error and is refused loudly rather than silently replacing the first.
#pragma once

namespace Engine {

template <typename T>
class cSingleton {
public:
    cSingleton()
    {
        if (s_instance != nullptr)
            throw "Object already exist.";
        s_instance = static_cast<T*>(this);
    }
    virtual ~cSingleton() { s_instance = nullptr; }

    cSingleton(const cSingleton&) = delete;
    cSingleton& operator=(const cSingleton&) = delete;

    static T* instance() { return s_instance; }

private:
    static inline T* s_instance = nullptr;
};

} // namespace Engine
