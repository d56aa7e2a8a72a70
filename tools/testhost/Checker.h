#pragma once

#include <juce_core/juce_core.h>

#include <iostream>

// One named check of the test host: collects failures, prints them, and says ok or FAIL once.
class Checker
{
public:
    explicit Checker (const char* checkName) : name (checkName) {}

    bool expect (bool condition, const juce::String& what)
    {
        if (! condition)
        {
            std::cerr << "FAILED [" << name << "] " << what << std::endl;
            ok = false;
        }
        return condition;
    }

    bool result() const
    {
        std::cout << (ok ? "ok    " : "FAIL  ") << name << std::endl;
        return ok;
    }

    bool ok = true;

private:
    const char* name;
};
