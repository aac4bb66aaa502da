#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>

namespace findchild_detail
{
inline void collect (juce::Component& parent, const juce::String& id, juce::Array<juce::Component*>& found)
{
    for (auto* child : parent.getChildren())
    {
        if (child->getComponentID() == id)
            found.add (child);

        collect (*child, id, found);
    }
}

inline std::string typeName (const std::type_info& type)
{
    int status = 0;
    std::unique_ptr<char, void (*) (void*)> name (abi::__cxa_demangle (type.name(), nullptr, nullptr, &status),
                                                  std::free);
    return status == 0 && name != nullptr ? std::string (name.get()) : std::string (type.name());
}

inline std::string describe (const juce::Component& root)
{
    const auto id = root.getComponentID();
    return typeName (typeid (root)) + (id.isEmpty() ? "" : " '" + id.toStdString() + "'");
}
} // namespace findchild_detail

/** The one component under root (at any depth) whose component ID is id, as a T, or null
    when there is none. A path "filter/cutoff" looks for "cutoff" under the one "filter".
    Throws, which fails the test with the message, when a step of the path is missing, an ID
    is given twice under its root or the component is not a T. */
template <typename T>
T* findOptionalChild (juce::Component& root, const juce::String& id)
{
    if (const auto slash = id.indexOfChar ('/'); slash >= 0)
    {
        auto* step = findOptionalChild<juce::Component> (root, id.substring (0, slash));

        if (step == nullptr)
            throw std::logic_error ("no child with ID '" + id.substring (0, slash).toStdString() + "' under "
                                    + findchild_detail::describe (root));

        return findOptionalChild<T> (*step, id.substring (slash + 1));
    }

    juce::Array<juce::Component*> found;
    findchild_detail::collect (root, id, found);

    if (found.isEmpty())
        return nullptr;

    if (found.size() > 1)
        throw std::logic_error (std::to_string (found.size()) + " children with ID '" + id.toStdString() + "' under "
                                + findchild_detail::describe (root));

    auto* first = found.getFirst();
    auto* child = dynamic_cast<T*> (first);

    if (child == nullptr)
        throw std::logic_error ("the child '" + id.toStdString() + "' under " + findchild_detail::describe (root)
                                + " is a " + findchild_detail::typeName (typeid (*first)) + ", not a "
                                + findchild_detail::typeName (typeid (T)));

    return child;
}

/** The one component under root whose component ID is id, as a T; a missing ID fails the
    test like findOptionalChild's other faults. */
template <typename T>
T& findChild (juce::Component& root, const juce::String& id)
{
    if (auto* child = findOptionalChild<T> (root, id))
        return *child;

    throw std::logic_error ("no child with ID '" + id.toStdString() + "' under " + findchild_detail::describe (root));
}
