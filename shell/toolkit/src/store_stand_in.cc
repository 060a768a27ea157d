// Stand-in used only while the record store is not part of the build: there are no record
// sets, so there is nothing pending to cancel.
namespace store {
void CancelAllPendingUpdates() {}
}  // namespace store
