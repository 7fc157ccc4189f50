// The page keeps its files for play without the network through its service
// worker (service-worker.js beside it), registered once the page has loaded.
// Where there is none (a page opened from disk, an old browser) the page
// plays as before.
(function () {
  if (typeof window === 'undefined' || !('serviceWorker' in navigator) || !window.isSecureContext) return;
  const register = () => {
    navigator.serviceWorker.register('service-worker.js').catch((error) => {
      console.warn(`HOPJIG plays without its offline copy: ${error.message}`);
    });
  };
  if (document.readyState === 'complete') register();
  else window.addEventListener('load', register, { once: true });
})();
