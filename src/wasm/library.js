// The module's calls out to the page (see src/wasm/main.cpp).
mergeInto(LibraryManager.library, {
  // The save at `file` changed and is whole: the page copies it to lasting storage now.
  rl_save_flushed: function (file) {
    if (Module["onSaveFlushed"]) Module["onSaveFlushed"](UTF8ToString(file));
  },
});
