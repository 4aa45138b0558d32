// A see-through coloured band behind the text of a panel drawn over the picture (the
// results, the options): blended, untextured, in the panel's own coordinates.
#pragma once

void DrawPanelBand(float x0, float y0, float x1, float y1, float r, float g, float b, float alpha);
