#pragma once

#include <juce_core/juce_core.h>

#include <cstdlib>
#include <unistd.h>

/** Points HOME at a fresh temporary folder for its lifetime, so the per-user folder (the
    settings file, user presets, themes) lies under it and the real one stays untouched. */
struct TemporaryHome
{
    TemporaryHome()
        : folder (makeUniqueFolder())
    {
        if (const auto* previous = std::getenv ("HOME"))
        {
            hadHome = true;
            savedHome = previous;
        }

        setenv ("HOME", folder.getFullPathName().toRawUTF8(), 1);
    }

    ~TemporaryHome()
    {
        if (hadHome)
            setenv ("HOME", savedHome.toRawUTF8(), 1);
        else
            unsetenv ("HOME");

        folder.deleteRecursively();
    }

    /** A new folder that no other test process can be given: ctest runs the tests in
        parallel processes, and a name merely free at the time of asking may be taken by
        two of them, which then delete each other's settings. */
    static juce::File makeUniqueFolder()
    {
        const auto temp = juce::File::getSpecialLocation (juce::File::tempDirectory);
        auto pattern = temp.getChildFile ("vorlans-home-XXXXXX").getFullPathName().toStdString();

        if (mkdtemp (pattern.data()) != nullptr)
            return juce::File (pattern);

        auto fallback = temp.getNonexistentChildFile ("vorlans-home", {}, false);
        fallback.createDirectory();
        return fallback;
    }

    /** Where the program keeps its files under this home. */
    juce::File programFolder() const { return folder.getChildFile (".config").getChildFile ("Vorlans"); }
    juce::File settingsFile() const { return programFolder().getChildFile ("Vorlans.settings"); }

    /** The value stored under the key in the settings file, read from disk now. */
    juce::String storedSetting (const juce::String& key) const
    {
        if (auto document = juce::XmlDocument::parse (settingsFile()))
            for (auto* value : document->getChildWithTagNameIterator ("VALUE"))
                if (value->getStringAttribute ("name") == key)
                    return value->getStringAttribute ("val");

        return {};
    }

    bool hasSetting (const juce::String& key) const
    {
        if (auto document = juce::XmlDocument::parse (settingsFile()))
            for (auto* value : document->getChildWithTagNameIterator ("VALUE"))
                if (value->getStringAttribute ("name") == key)
                    return true;

        return false;
    }

    /** Writes a settings file holding exactly these keys and values. */
    void writeSettings (std::initializer_list<std::pair<const char*, const char*>> entries) const
    {
        juce::XmlElement root ("PROPERTIES");

        for (const auto& [key, value] : entries)
        {
            auto* element = root.createNewChildElement ("VALUE");
            element->setAttribute ("name", key);
            element->setAttribute ("val", value);
        }

        programFolder().createDirectory();
        root.writeTo (settingsFile());
    }

    juce::File folder;
    bool hadHome = false;
    juce::String savedHome;
};
