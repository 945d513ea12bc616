#pragma once
class TfmMain;

// Binds the page buttons, the effect EQ selectors, the volume-page view
// selectors, the echo and reverb controls' focus entry and the band-table
// scroll boxes to their handlers.
void BindPageHandlers(TfmMain* window);
