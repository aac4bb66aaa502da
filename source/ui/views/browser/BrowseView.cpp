/*
 * Runs the preset browser through a private Impl that lays out a sidebar, list and detail panel
 * side by side and joins their callbacks into one flow: a category choice or search text makes
 * refreshList filter and sort that category's presets, and updateDetail shows the selected one. An
 * audition asks the processor to begin one and applies a preset; leaveAudition ends it and brings
 * back the earlier sound, while activateRow ends it keeping the new preset, reports it and closes.
 * Favourites are boolean keys in a settings file, reread each time the view is shown. The outer
 * BrowseView only paints, sizes the Impl, ends auditions when hidden and maps Escape, the arrows
 * and Return onto it.
 */
#include "ui/views/browser/BrowseView.h"

#include "presets/EmbeddedPresets.h"
#include "shared/Palette.h"
#include "ui/look/LookAndFeel.h"
#include "ui/look/MainButton.h"
#include "ui/views/browser/DetailPanel.h"
#include "ui/views/browser/PresetList.h"
#include "ui/views/browser/Sidebar.h"
#include "ui/widgets/controls/CloseButtonStyle.h"
#include "ui/widgets/controls/Notice.h"
#include "ui/wiring/SettingsFile.h"

#include <algorithm>

namespace vorlans::ui::views
{
using vorlans::presets::ManifestPreset;

//==============================================================================
class BrowseView::Impl : public juce::Component
{
public:
    // The settings file may fail to open; every favourite path checks favouritesFile for null, and
    // a preset then simply reads as not marked.
    Impl (BrowseView& owner, VorlansAudioProcessor& p, vorlans::presets::Catalogue& c)
        : view (owner),
          processor (p),
          catalogue (c),
          favouritesFile (openSettingsFile())
    {
        addAndMakeVisible (sidebar);
        addAndMakeVisible (list);
        addAndMakeVisible (detail);
        sidebar.setComponentID ("sidebar");
        list.setComponentID ("list");
        detail.setComponentID ("detail");

        // The browser covers the header: this is the way back for the mouse, as Escape is
        // for the keyboard.
        closeButton.setButtonText (LookAndFeel::closeSymbol());
        closeButton.setTitle ("Close browser");
        closeButton.setTooltip ("Back to the synth page (Esc)");
        closeButton.setWantsKeyboardFocus (true);
        closeButton.setMouseCursor (juce::MouseCursor::PointingHandCursor);
        widgets::styleCloseButton (closeButton, Palette::text.secondary, Palette::text.primary);
        // The audition ends before onClose, so the earlier sound returns even when the editor has
        // left onClose empty.
        closeButton.onClick = [this]
        {
            leaveAudition();

            if (view.onClose)
                view.onClose();
        };
        addAndMakeVisible (closeButton);

        // The mark stays on screen and in this object, and is written with the next write
        // that can be; the user hears that the file does not have it yet.
        if (favouritesFile != nullptr)
            favouritesFile->onWriteFailed = [this] (const juce::String& why)
            {
                widgets::tellUser (detail.favouriteButton,
                                   "Favourite not saved: " + why + ". The settings file keeps what it held before.");
            };

        // The entries hold pointers into the catalogue. Entry 0 is "ALL", which stays selected
        // when no entry carries the default id.
        sidebar.entries = browser::buildCategoryEntries (catalogue);
        sidebar.selected = 0;

        for (int i = 0; i < (int) sidebar.entries.size(); ++i)
        {
            if (sidebar.entries[(size_t) i].id == defaultCategoryId)
            {
                sidebar.selected = i;
                break;
            }
        }

        // The index is ignored because refreshList reads sidebar.selected itself.
        sidebar.onSelect = [this] (int) { refreshList(); };
        // Moving to another row ends an audition; selecting the auditioned row keeps it playing.
        list.onSelect = [this] (int row)
        {
            leaveAuditionUnlessOn (row);
            updateDetail();
        };
        list.onActivate = [this] (int row) { activateRow (row); };
        list.onAudition = [this] (int row) { audition (row); };
        list.onSearch = [this] (juce::String text)
        {
            searchText = text;
            refreshList();
        };
        // With sortAToZ false, refreshList skips sorting and the rows keep the entry's own order,
        // which the button labels as recent.
        list.onSort = [this]
        {
            sortAToZ = ! sortAToZ;
            list.sortButton.setButtonText (sortAToZ ? browser::sortTextAToZ() : browser::sortTextRecent());
            refreshList();
        };
        // LOAD acts on the list's selection, which is -1 only for an empty list, so nothing loads
        // then.
        detail.onLoad = [this]
        {
            if (list.selected >= 0)
                activateRow (list.selected);
        };
        detail.onFavourite = [this] { toggleFavourite(); };

        // The label matches the initial sortAToZ of true, and this first refreshList fills the
        // list and detail before anything is shown.
        list.sortButton.setButtonText (browser::sortTextAToZ());
        refreshList();
    }

    ~Impl() override
    {
        // Closing the editor mid-audition must not leave the auditioned sound in place of the user's.
        leaveAudition();
    }

    void paint (juce::Graphics& g) override { g.fillAll (Palette::bg.ground); }

    void resized() override
    {
        const auto h = getHeight();
        sidebar.setBounds (0, 0, sidebarWidth, h);
        list.setBounds (sidebarWidth, 0, listWidth, h);
        detail.setBounds (sidebarWidth + listWidth, 0, detailWidth, h);
        closeButton.setBounds (sidebarWidth + listWidth + detailWidth - 68, 24, 44, 44);
    }

    //==============================================================================
    void refreshList()
    {
        // A preset is kept when the trimmed, lower-cased search text occurs in its lower-cased
        // name or description; empty text keeps all. Example: " Bass " becomes "bass" and matches
        // "Deep Bass". A selection outside the entries gives an empty list.
        std::vector<const ManifestPreset*> kept;
        const auto needle = searchText.trim().toLowerCase();

        if (juce::isPositiveAndBelow (sidebar.selected, (int) sidebar.entries.size()))
        {
            for (const auto* preset : sidebar.entries[(size_t) sidebar.selected].presets)
            {
                if (preset == nullptr)
                    continue;

                if (needle.isEmpty() || preset->displayName.toLowerCase().contains (needle)
                    || preset->description.toLowerCase().contains (needle))
                    kept.push_back (preset);
            }
        }

        // Natural comparison without case puts "Pad 2" before "Pad 10"; the stable sort keeps
        // equal names in the entry's order.
        if (sortAToZ)
            std::stable_sort (kept.begin(), kept.end(),
                              [] (const ManifestPreset* a, const ManifestPreset* b)
                              { return a->displayName.compareNatural (b->displayName, false) < 0; });

        // The audition's marker goes with the old list, and so does the audition.
        leaveAudition();

        // A new list always starts at its first row, scrolled to the top, with no audition marker;
        // an empty list selects -1.
        list.rows = std::move (kept);
        list.selected = list.rows.empty() ? -1 : 0;
        list.auditionRow = -1;
        list.scrollOffset = 0;
        list.repaint();
        updateDetail();
    }

    void updateDetail()
    {
        // Cleared first, so toggleFavourite does nothing while no row is selected.
        current = nullptr;

        if (juce::isPositiveAndBelow (list.selected, list.numRows()) && list.rows[(size_t) list.selected] != nullptr)
        {
            current = list.rows[(size_t) list.selected];
            detail.setPreset (current, categoryNameOf (*current));
            detail.favouriteButton.setToggleState (isFavourite (*current), juce::dontSendNotification);
        }
        else
        {
            detail.setPreset (nullptr, {});
        }
    }

    // The new row is clamped to the list's ends, and a move that lands where it started does
    // nothing. Example: three rows with row 2 selected and delta +1 give jmin (3, 2) = 2, so
    // nothing repaints.
    void moveSelection (int delta)
    {
        if (list.rows.empty())
            return;

        const auto next = list.selected + delta < 0 ? 0 : juce::jmin (list.selected + delta, list.numRows() - 1);

        if (next == list.selected)
            return;

        list.selected = next;
        list.scrollToShow (next);
        list.repaint();
        leaveAuditionUnlessOn (next);
        updateDetail();
    }

    // Rows outside the list are ignored. After a load the audition ends keeping the new state,
    // then the editor hears the preset's XML name, and only then is the browser closed.
    void activateRow (int row)
    {
        if (! juce::isPositiveAndBelow (row, list.numRows()))
            return;

        const auto* preset = list.rows[(size_t) row];

        // A preset that does not load is not reported: the identity and the view stay.
        if (preset == nullptr || ! loadPreset (*preset))
            return;

        // Loaded for good: what was there before the audition is not coming back.
        processor.endAudition (false);
        list.auditionRow = -1;
        list.repaint();

        if (view.onPresetLoaded)
            view.onPresetLoaded (preset->xml);

        if (view.onClose)
            view.onClose();
    }

    /** The list has already moved its marker: on the row, or off when the row had it. */
    void audition (int row)
    {
        // The list toggled auditionRow before calling here, so a negative value means this click
        // switched the audition off.
        if (list.auditionRow < 0)
        {
            leaveAudition();
            return;
        }

        // A row outside the list counts like an unavailable preset.
        const auto* preset = juce::isPositiveAndBelow (row, list.numRows()) ? list.rows[(size_t) row] : nullptr;

        if (preset == nullptr || ! preset->available)
        {
            leaveAudition();
            return;
        }

        // The processor keeps the user's sound, which every state save writes meanwhile.
        processor.beginAudition();

        // A failed load clears the marker and ends the audition begun just above.
        if (! loadPreset (*preset))
            leaveAudition();
    }

    /** Ends an audition: the marker goes and the sound and identity from before it return. */
    void leaveAudition()
    {
        if (list.auditionRow != -1)
        {
            list.auditionRow = -1;
            list.repaint();
        }

        // A state the host or the stand-alone loaded meanwhile has ended the audition in
        // the processor: that state is the user's now, and the old sound stays away.
        processor.endAudition (true);
    }

    // Nothing happens without an audition, or when the row is the auditioned one.
    void leaveAuditionUnlessOn (int row)
    {
        if (list.auditionRow >= 0 && row != list.auditionRow)
            leaveAudition();
    }

    // Fails for an unavailable preset, an embedded XML that cannot be read, or a state the
    // processor refuses; the caller decides what to restore.
    bool loadPreset (const ManifestPreset& preset)
    {
        if (! preset.available)
            return false;

        const auto document = vorlans::presets::loadEmbeddedPresetXml (preset.xml);
        return document != nullptr && processor.applyPresetState (*document);
    }

    //==============================================================================
    bool isFavourite (const ManifestPreset& preset) const
    {
        // The key is the prefix plus the preset's XML file name, so "pad.xml" is stored as
        // "fav_pad.xml"; an absent key reads as false.
        return favouritesFile != nullptr && favouritesFile->getBoolValue (favouriteKeyPrefix + preset.xml, false);
    }

    // The star is set again from isFavourite rather than from marked, so it shows what the
    // settings object holds after the write; with no file it stays off.
    void toggleFavourite()
    {
        if (current == nullptr)
            return;

        const auto marked = ! isFavourite (*current);

        if (favouritesFile != nullptr)
            writeSetting (*favouritesFile, favouriteKeyPrefix + current->xml, marked);

        detail.favouriteButton.setToggleState (isFavourite (*current), juce::dontSendNotification);
    }

    /** Another editor may have marked favourites since this one last read the file. */
    void rereadFavourites()
    {
        if (favouritesFile != nullptr)
            favouritesFile->refresh();

        if (current != nullptr)
            detail.favouriteButton.setToggleState (isFavourite (*current), juce::dontSendNotification);
    }

    // Matches by address, so equal names in different categories do not mix; a preset not stored
    // in any category gets an empty name.
    juce::String categoryNameOf (const ManifestPreset& preset) const
    {
        for (const auto& category : catalogue.categories)
            for (const auto& entry : category.presets)
                if (&entry == &preset)
                    return category.name;

        return {};
    }

    // The three column widths add up to 1284 pixels; resized gives them the full height but never
    // widens them.
    static constexpr int sidebarWidth = 204;
    static constexpr int listWidth = 660;
    static constexpr int detailWidth = 420;
    static constexpr const char* defaultCategoryId = "reese-jungle-dnb";
    static constexpr const char* favouriteKeyPrefix = "fav_";

    BrowseView& view;
    VorlansAudioProcessor& processor;
    vorlans::presets::Catalogue& catalogue;
    std::unique_ptr<SettingsFile> favouritesFile;
    browser::Sidebar sidebar;
    browser::PresetList list;
    browser::DetailPanel detail;
    MainButtonOnly<juce::TextButton> closeButton;
    juce::String searchText;
    bool sortAToZ = true;
    // Points into the catalogue; null while no row is selected.
    const ManifestPreset* current = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Impl)
};

//==============================================================================
BrowseView::BrowseView (VorlansAudioProcessor& p, vorlans::presets::Catalogue& c)
    : impl (std::make_unique<Impl> (*this, p, c))
{
    // Focus lets keyPressed receive the arrows, Return and Escape; the panels hand focus back here
    // through focusBrowser.
    setWantsKeyboardFocus (true);
    addAndMakeVisible (*impl);
}

BrowseView::~BrowseView() = default;

void BrowseView::paint (juce::Graphics& g)
{
    g.fillAll (Palette::bg.ground);
}

void BrowseView::resized()
{
    impl->setBounds (getLocalBounds());
}

// Hiding the browser in any way ends an audition, so the user's sound always returns when the
// synth page comes back.
void BrowseView::visibilityChanged()
{
    if (isVisible())
        impl->rereadFavourites();
    else
        impl->leaveAudition();
}

// Keys with any modifier pass through untouched to other handlers.
bool BrowseView::keyPressed (const juce::KeyPress& key)
{
    if (key.getModifiers().isAnyModifierKeyDown())
        return false;

    if (key.isKeyCode (juce::KeyPress::escapeKey))
    {
        // Read before leaveAudition, which ends the audition. Escape is used when it closed the
        // browser or when it only ended an audition; otherwise it passes on.
        const auto wasAuditioning = impl->processor.isAuditioning();
        impl->leaveAudition();

        if (onClose)
        {
            onClose();
            return true;
        }

        return wasAuditioning;
    }

    // The arrows are always consumed, even on an empty list where moveSelection does nothing.
    if (key.isKeyCode (juce::KeyPress::upKey) || key.isKeyCode (juce::KeyPress::downKey))
    {
        impl->moveSelection (key.isKeyCode (juce::KeyPress::upKey) ? -1 : 1);
        return true;
    }

    // Return without a selection falls through and is not consumed.
    if (key.isKeyCode (juce::KeyPress::returnKey) && impl->list.selected >= 0)
    {
        impl->activateRow (impl->list.selected);
        return true;
    }

    return false;
}
} // namespace vorlans::ui::views
