// placeholder so the game library has a source until subsystems land
namespace qf {
int GameLibraryAnchor() {
    return 0;
}
}  // namespace qf
