/*
 * Shows posts in two ways that share gPostListState: a view over gPostViewList, refilled by the
 * filter at each showing, and a modal chooser over the caller's own list.
 */
#include "windows/post_list_window.h"

#include "world/post.h"

MPostListWindow gPostListView;
MPostListWindow gPostChooser;
MPostList gPostViewList(kPostCount);
MListState gPostListState;

// The last number is the key handed to the post, not the column's position: column 1 asks for key
// 2.
const MListColumn MPostListKind::kColumns[kColumnCount] = {
    {0, "役職名", 10, 0},
    {1, "所有大名", 12, 2},
};

const char* MPostListKind::sText(const MPostHandle& post, int32_t key, char* buffer, int32_t size) {
  return post->sColumnText(key, buffer, size);
}
int32_t MPostListKind::iValue(const MPostHandle& post, int32_t key) { return post->iColumnValue(key); }
int32_t MPostListKind::iNumber(const MPostHandle& post) { return post->iNumber(); }

void vShowPostList(const MHouseHandle& owner, uint32_t filterFlags, int32_t filterKey, uint32_t flags,
                   uint32_t columnsLow, uint32_t columnsHigh, const char* title) {
  iShowListView(gPostListView, gPostViewList, owner, filterFlags, filterKey, flags, gPostListState, columnsLow,
                columnsHigh, sListTitle(title, "役職一覧"));
}

int32_t iChoosePosts(MPostList& list, const MHouseHandle& owner, int32_t markLimit, uint32_t flags, uint16_t* result,
                     uint32_t columnsLow, uint32_t columnsHigh, const char* title) {
  // The final true locks the menus during the run and restores their saved state afterwards.
  return iRunListChooser(gPostChooser, list, owner, gPostListState, markLimit, flags, result, columnsLow, columnsHigh,
                         sListTitle(title, "役職選択"), true);
}
