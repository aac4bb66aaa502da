#pragma once

#include <juce_core/juce_core.h>

#include <cstdlib>
#include <unistd.h>

/** Points HOME, and XDG_CONFIG_HOME at its ".config", to a fresh temporary folder for its
    lifetime, so the per-user folder (the settings file, user presets, themes) lies under it
    and the real one stays untouched. */
struct TemporaryHome
{
    TemporaryHome()
        : folder (makeUniqueFolder())
    {
        home.point (folder);
        configHome.point (folder.getChildFile (".config"));
    }

    ~TemporaryHome()
    {
        configHome.restore();
        home.restore();
        folder.deleteRecursively();
    }

    /** One environment variable, pointed somewhere for a while and then put back. */
    struct Variable
    {
        explicit Variable (const char* variableName)
            : name (variableName)
        {}

        void point (const juce::File& target)
        {
            if (const auto* previous = std::getenv (name))
            {
                hadValue = true;
                savedValue = previous;
            }

            setenv (name, target.getFullPathName().toRawUTF8(), 1);
        }

        void restore() const
        {
            if (hadValue)
                setenv (name, savedValue.toRawUTF8(), 1);
            else
                unsetenv (name);
        }

        const char* name;
        bool hadValue = false;
        juce::String savedValue;
    };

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
    Variable home { "HOME" }, configHome { "XDG_CONFIG_HOME" };
};

/** A file's bytes, to tell whether something wrote it; empty when it cannot be read. */
inline juce::MemoryBlock bytesOf (const juce::File& file)
{
    juce::MemoryBlock block;
    file.loadFileAsData (block);
    return block;
}
