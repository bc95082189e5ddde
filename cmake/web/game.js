// The game page's boot (--pre-js, before engine.js): the files main reads at start. The page's
// settings come with it; "?settings=NAME" names another file of the site's assets instead.
Module.bcBootFiles = ['settings.json', 'web-settings.json', 'files.txt'];
(function() {
  var named = new URLSearchParams(location.search).get('settings');
  if (named && /^[A-Za-z0-9_-][A-Za-z0-9._-]*$/.test(named)) Module.bcBootFiles.push(named);
})();
