#pragma once
// Labels rendered by SDL_ttf, one font object per pixel size.

#include <SDL_ttf.h>

#include <filesystem>
#include <map>

#include "app/render/text_rasteriser.h"

namespace desktop {

class TtfRasteriser final : public render::TextRasteriser {
public:
    // Throws when the font cannot be opened.
    explicit TtfRasteriser(std::filesystem::path fontFile);
    ~TtfRasteriser() override;
    TtfRasteriser(const TtfRasteriser&) = delete;
    TtfRasteriser& operator=(const TtfRasteriser&) = delete;

    [[nodiscard]] std::optional<render::TextBitmap> Render(const std::string& text, int pixelSize, int wrapWidth,
                                                           render::TextAlign align) override;

private:
    TTF_Font* Font(int pixelSize);

    std::filesystem::path fontFile_;
    std::map<int, TTF_Font*> fonts_;
};

}  // namespace desktop
