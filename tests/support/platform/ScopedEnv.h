// Sets or clears environment variables for one test and puts the old values back.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class cScopedEnv
{
  public:
    cScopedEnv() = default;
    cScopedEnv(const cScopedEnv&) = delete;
    cScopedEnv& operator=(const cScopedEnv&) = delete;
    ~cScopedEnv()
    {
        // Restores in the reverse order of saving, so a variable changed twice ends at the value
        // it had before the first change.
        for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it) {
            if (it->second)
                setenv(it->first.c_str(), it->second->c_str(), 1);
            else
                unsetenv(it->first.c_str());
        }
    }

    void set(const std::string& name, const std::string& value)
    {
        save(name);
        setenv(name.c_str(), value.c_str(), 1);
    }
    void clear(const std::string& name)
    {
        save(name);
        unsetenv(name.c_str());
    }

  private:
    void save(const std::string& name)
    {
        const char* old = std::getenv(name.c_str());
        // An unset variable is saved as nullopt, so the destructor unsets it again instead of
        // leaving it set to an empty value.
        m_saved.emplace_back(name, old != nullptr ? std::optional<std::string>(old) : std::nullopt);
    }

    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};
