// The single-instance base of every engine service. Services are reached through
// the one static pointer of their interface; a second instance is a programming
// error and is refused loudly rather than silently replacing the first.
#pragma once

namespace Engine
{

template <typename T> class cSingleton
{
  public:
    cSingleton()
    {
        if (s_instance != nullptr)
            throw "Object already exist.";
        s_instance = this;
    }
    virtual ~cSingleton() { s_instance = nullptr; }

    cSingleton(const cSingleton&) = delete;
    cSingleton& operator=(const cSingleton&) = delete;

    // The downcast waits until the instance is asked for: while this base is
    // being built the derived object does not exist yet.
    static T* instance() { return static_cast<T*>(s_instance); }

  private:
    static inline cSingleton* s_instance = nullptr;
};

} // namespace Engine
