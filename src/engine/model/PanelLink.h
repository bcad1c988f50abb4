#pragma once

namespace quill {

// What the main window and the output side ask of the programming panel. The engine's
// folder does not build on the panel's: the panel's folder provides the panel, made on
// first use like every window of the desk, through setPanelProvider; without a provider
// each ask does nothing.
class PanelLink {
public:
    // The panel's lock and blackout buttons follow the current playback's state.
    virtual void showCurrentPlaybackState() = 0;
    // The one way the desk ends (the panel's close with its questions).
    virtual void requestClose() = 0;
    // The interface search on the panel, whose caption it writes.
    virtual void searchInterfaces() = 0;

protected:
    ~PanelLink() = default;
};

using PanelProvider = PanelLink &(*)();
void setPanelProvider(PanelProvider provider);
// The panel, made when it does not exist yet; nullptr when nothing provides one.
PanelLink *panelLink();

} // namespace quill
