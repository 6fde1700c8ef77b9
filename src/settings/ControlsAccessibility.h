#pragma once

// Registers, once, the accessible interfaces that give the custom controls
// (colour button and palette, swatch, browse button) their roles and
// values for screen readers. Every such control calls it when it is made.
void InstallControlsAccessibility();
