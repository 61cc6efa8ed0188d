// Stand-in for the first-generation image-processing library. It marks the
// folder of the colour data files, and answers the rendering plug-in's
// session and layer-file entries (first_generation_session.cpp,
// first_generation_layer_file.cpp).
namespace {
[[maybe_unused]] constexpr char kModuleName[] = "K315ImgPrcs.dll";
}  // namespace
