// Stand-in for the first-generation image-processing library. It marks the
// folder of the colour data files; its entries arrive with the rendering
// plug-in that calls them.
namespace {
[[maybe_unused]] constexpr char kModuleName[] = "K315ImgPrcs.dll";
}  // namespace
