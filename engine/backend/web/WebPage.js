// The page side of the browser backend (linked with --js-library; WebPagePre.js sets up what
// must exist before the game starts).
mergeInto(LibraryManager.library, {
  // SDL's audio resumes the page's audio context on the first touch or key through these.
  zemlo_web_install__deps: ['$autoResumeAudioContext', '$dynCall'],
  zemlo_web_install: function () {
    // The browser's back steps back into a state of our own and becomes the game's back key, so
    // it closes a dialog or goes up a screen instead of leaving the page.
    if (Module.zemloBackInstalled) return;
    Module.zemloBackInstalled = true;
    Module.zemloBack = 0;
    if (!history.state || !history.state.zemlo) history.replaceState({ zemlo: 'base' }, '');
    history.pushState({ zemlo: 'game' }, '');
    window.addEventListener('popstate', function () {
      Module.zemloBack = (Module.zemloBack | 0) + 1;
      history.pushState({ zemlo: 'game' }, '');
    });
  },
  zemlo_web_take_back: function () {
    var n = Module.zemloBack | 0;
    Module.zemloBack = 0;
    return n;
  },
  zemlo_web_persist: function () {
    if (Module.zemloPersist) Module.zemloPersist();
  },
  zemlo_web_data_ours: function () {
    return Module.zemloDataOurs ? 1 : 0;
  },
});
